#!/usr/bin/python3
"""Writes the turn reports' pictures (Reports/<report>.png, 180 x 300 RGB, and the
research report's and the compendium's pictures of each kind of entry in
Reports/ResearchComplete/, and each advancement's own picture in
Reports/Advancements/, which its discovery report and its compendium page
show): each a
small scene of what its report tells, put together from the game's own meshes
(units, city buildings, farms and mines, ruins, hives and the resource sites
of ../Meshes/) on a patch of ground under a sky of the report's mood, and
rendered off-screen by render.py (numpy and PIL, Debian's python3-numpy and
python3-pil). Run once with /usr/bin/python3; the results are committed.
"""
import math
import os
import random
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import render  # noqa: E402

WIDTH, HEIGHT = 180, 300
OURS, THEIRS, ALLY = (70, 120, 210), (200, 60, 50), (220, 190, 70)
GRASS, DUST, ASH, SAND, SEA, SNOW = (86, 122, 60), (128, 108, 80), (70, 66, 64), (176, 156, 110), (40, 80, 120), \
    (200, 206, 214)

# Skies: top, horizon, glow colour.
DAWN = ((40, 70, 120), (240, 180, 120), (255, 220, 160))
DAY = ((60, 110, 180), (190, 214, 230), (255, 250, 230))
DUSK = ((40, 30, 70), (220, 110, 70), (255, 170, 90))
BLOOD = ((40, 10, 16), (170, 50, 30), (240, 110, 50))
STORM = ((30, 30, 44), (110, 100, 120), (160, 150, 170))
NIGHT = ((6, 8, 22), (40, 60, 100), (110, 140, 200))
GOLD = ((70, 50, 30), (240, 200, 110), (255, 240, 180))
ALIEN = ((20, 34, 30), (110, 150, 90), (200, 240, 150))
SMOG = ((60, 50, 36), (150, 120, 70), (200, 170, 110))

_MESHES = {}


def mesh(name):
    if name not in _MESHES:
        _MESHES[name] = render.Mesh.load(name)
    return _MESHES[name]


def row(name, count, x, y, spacing, yaw, paint=None, tint=None, scale=1.0, along="y"):
    """Count copies in a row centred on (x, y)."""
    parts = []
    for i in range(count):
        offset = (i - (count - 1) / 2) * spacing
        px, py = (x, y + offset) if along == "y" else (x + offset, y)
        parts.append(mesh(name).placed(px, py, 0, yaw, scale, paint, tint))
    return parts


def town(x, y, era, seed, tint=None, count=6, spread=70):
    names = {0: ["Cities/Hut0", "Cities/House0", "Cities/House1", "Cities/Tower0"],
             1: ["Cities/Cottage1", "Cities/Townhouse1", "Cities/Townhouse2", "Cities/Tower1"],
             2: ["Cities/Pod2", "Cities/Habitat2", "Cities/Habitat3", "Cities/Tower2"]}[era]
    rng = random.Random(seed)
    parts = []
    for i in range(count):
        a = 2 * math.pi * i / count + rng.uniform(-0.3, 0.3)
        r = spread * (0.35 + 0.65 * rng.random()) if i else 0
        parts.append(mesh(names[(i + 1) % len(names)] if i else names[-1]).placed(
            x + r * math.cos(a), y + r * math.sin(a), 0, rng.uniform(0, 360), 1.0, None, tint))
    return parts


def stars(image, count=120, seed=3):
    rng = np.random.default_rng(seed)
    h = image.shape[0]
    for _ in range(count):
        x, y = rng.integers(0, WIDTH), rng.integers(0, int(h * 0.45))
        image[y, x] = np.minimum(1.0, image[y, x] + rng.uniform(0.3, 0.9))
    return image


def scene(name, sky, ground_colour, parts, subject=None, yaw=-30.0, pitch=16.0, fit=1.05, at=(0.5, 0.68),
          night=False, tint_light=None):
    top, horizon, glow = sky
    background = render.gradient(WIDTH, HEIGHT, top, horizon, glow=glow, glow_at=(0.5, 0.5), glow_size=0.45)
    # The sky ends at the horizon; the ground patch covers what is below it.
    if night:
        background = stars(background)
    subject_mesh = render.combine(parts if subject is None else subject)
    lo, hi = render.bounds(subject_mesh)
    reach = float(max(hi[0] - lo[0], hi[1] - lo[1], (hi[2] - lo[2]) * 1.5))
    centre = ((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2)
    # The patch is turned square to the view, so that its far edge is a level horizon.
    patch = render.ground(reach * 5, ground_colour, z=-0.5, cells=30, seed=len(name), width=reach * 9)
    patch = patch.placed(centre[0], centre[1], yaw=-yaw)
    sun = (1.0, 0.96, 0.88) if tint_light is None else tint_light
    image = render.render(render.combine([patch] + parts), WIDTH, HEIGHT, background, yaw=yaw, pitch=pitch,
                          zoom=fit * WIDTH / reach, centre=centre, at=at, fog=tuple(k / 255 for k in horizon),
                          sun=sun, shadow=0.4, distance=reach * 6)
    render.save(render.vignette(image, 0.45), os.path.join(HERE, "Reports", name + ".png"))
    print(name)


def scenes():
    dark = (0.45, 0.42, 0.42)
    burnt = (0.35, 0.3, 0.28)
    yield "FlavorWelcome", DAWN, GRASS, [
        mesh("Units/Settler").placed(-20, -40, 0, 150, paint=OURS), mesh("Units/Colonizer").placed(40, 30, 0, 120,
                                                                                             paint=OURS),
        mesh("Units/Rover").placed(-70, 40, 0, 170, paint=OURS)]
    yield "FlavorCityBuilt", DAY, GRASS, town(0, 0, 0, 1) + [mesh("Units/Settler").placed(60, -70, 0, 160,
                                                                                          paint=OURS)]
    yield "FlavorPopulationLimitReached", DAY, GRASS, town(0, 0, 1, 2, count=11, spread=90)
    yield "FlavorCityUnrest", STORM, DUST, town(0, 0, 1, 3, tint=(0.8, 0.75, 0.75))
    yield "FlavorLostCityControl", BLOOD, DUST, town(0, 0, 1, 4, tint=(0.75, 0.65, 0.6)) + row(
        "Units/Trooper1", 3, 90, 0, 35, 180, paint=THEIRS)
    yield "FlavorEnemyCityCaptured", DUSK, DUST, town(-40, 0, 1, 5) + row("Units/Tank1", 3, 90, 0, 60, 180,
                                                                         paint=OURS)
    yield "FlavorCityRazedByAliens", BLOOD, ASH, town(0, 0, 0, 6, tint=burnt) + [
        mesh("Units/BugQueen").placed(90, -30, 0, 200), mesh("Units/Bug0").placed(70, 60, 0, 210)]
    yield "FlavorAlienSighted", ALIEN, GRASS, [mesh("Units/Bug0").placed(0, 0, 0, 0),
                                              mesh("Units/SpitterBug").placed(-60, 70, 0, 20)]
    yield "FlavorAlienAggressionImminent", BLOOD, DUST, [mesh("Units/BugQueen").placed(0, 0, 0, 0)] + row(
        "Units/Bug0", 3, -70, 0, 80, 0)
    # Each raiding kind's own warning: its creatures gathering at the edge of
    # a town of ours.
    yield "BugsStir", BLOOD, DUST, [mesh("Units/BugQueen").placed(0, 0, 0, 10)] + row(
        "Units/Bug0", 4, -60, 0, 55, 10) + [mesh("Units/SpitterBug").placed(60, 70, 0, 30)] + town(
        -230, 40, 0, 40, count=3, spread=30)
    yield "QueenFlyersStir", STORM, GRASS, [mesh("Units/QueenFlyer").placed(0, 0, 70, 160),
                                            mesh("Units/QueenFlyer").placed(-50, 80, 95, 150)] + town(
        -40, -40, 0, 41, count=4, spread=40)
    yield "GiantsStir", DUSK, DUST, [mesh("Units/Giant").placed(0, 0, 0, 20),
                                     mesh("Units/Giant").placed(-40, 90, 0, 30)] + [
        mesh("Rocks/Rock1").placed(60, -70, 0, 40, 2.0)] + town(-200, -20, 0, 42, count=3, spread=30)
    yield "FlyersStir", DUSK, GRASS, [mesh("Units/Flyer").placed(x, y, z, 150) for x, y, z in
                                      ((0, 0, 60), (-40, 50, 80), (30, 70, 70), (-20, -60, 90))] + town(
        -60, 0, 0, 43, count=3, spread=30)
    yield "FlavorAlienGenocideComplete", STORM, ASH, [mesh("Features/Hive3").placed(0, 0, 0, 0, tint=burnt)] + row(
        "Units/Mech1", 2, 90, 0, 90, 180, paint=OURS)
    yield "FlavorHiveCleared", DAY, DUST, [mesh("Features/Hive1").placed(0, 0, 0, 0, tint=dark)] + row(
        "Units/Trooper1", 3, 70, 0, 35, 180, paint=OURS)
    yield "RewardHiveDestroyed", GOLD, DUST, [mesh("Features/Hive2").placed(0, 0, 0, 0, tint=dark),
                                              mesh("Units/Tank1").placed(80, 30, 0, 190, paint=OURS)]
    yield "FlavorSpecialAlienKilled", STORM, ASH, [mesh("Units/Giant").placed(0, 0, 0, 20, tint=dark)] + row(
        "Units/Trooper2", 3, 80, 0, 40, 180, paint=OURS)
    yield "FlavorRuinInSight", DAY, SAND, [mesh("Features/Ruin1").placed(-30, 0, 0, 0),
                                           mesh("Units/Rover").placed(110, 40, 0, 190, paint=OURS)]
    yield "FlavorExploringTheRuin", DUSK, SAND, [mesh("Features/Ruin0").placed(0, 0, 0, 30)] + row(
        "Units/Trooper0", 2, 40, 0, 30, 200, paint=OURS)
    yield "RewardRuinExplored", GOLD, SAND, [mesh("Features/Ruin1").placed(0, 0, 0, 60),
                                             mesh("Units/Trooper0").placed(50, -10, 0, 190, paint=OURS)]
    yield "RewardSunkenRuinExplored", DAY, SEA, [mesh("Features/SunkenRuin0").placed(0, 0, 0, 0, 2.6),
                                                 mesh("Units/Skiff").placed(60, 70, 0, 200, paint=OURS)]
    yield "FlavorObservatoryExplored", NIGHT, DUST, [mesh("Features/Observatory0").placed(0, 0, 0, 0, 2.6),
                                                     mesh("Units/Rover").placed(90, 60, 0, 200, paint=OURS)], \
        dict(night=True, tint_light=(0.7, 0.75, 0.95))
    yield "FlavorPlanetFullyExplored", DAWN, SAND, [mesh("Rocks/Rock0").placed(-30, -40, 0, 0, 2.0),
                                                    mesh("Rocks/Rock1").placed(-60, 40, 0, 40, 2.4),
                                                    mesh("Units/Rover").placed(30, 0, 0, 160, paint=OURS),
                                                    mesh("Units/Glider").placed(-10, 60, 50, 140, paint=OURS)]
    yield "FlavorEra1Entered", DAWN, GRASS, town(0, 0, 1, 7, count=8)
    yield "FlavorEra2Entered", DAWN, GRASS, town(0, 0, 2, 8, count=8)
    yield "FlavorEconomyVictory", GOLD, GRASS, [mesh("Features/Market0").placed(0, 0, 0, 0, 2.6)] + town(
        -40, -120, 2, 9, count=4, spread=40)
    yield "FlavorResearchVictory", NIGHT, DUST, [mesh("Features/Observatory1").placed(0, 0, 0, 0, 2.6)] + town(
        -60, -130, 2, 10, count=3, spread=30), dict(night=True, tint_light=(0.75, 0.8, 1.0))
    yield "FlavorMilitaryVictory", GOLD, DUST, row("Units/Tank2", 3, 0, 0, 70, 170, paint=OURS) + row(
        "Units/Mech2", 3, -90, 0, 70, 170, paint=OURS)
    yield "FlavorDefeat", STORM, ASH, row("Units/Tank1", 2, 0, 0, 80, 60, paint=OURS, tint=burnt) + town(
        -120, 0, 1, 11, tint=burnt, count=4, spread=40)
    yield "FlavorEliminatedFaction", STORM, ASH, [mesh("Features/Ruin0").placed(0, 0, 0, 0, tint=dark),
                                                  mesh("Features/Ruin1").placed(-60, 60, 0, 90, tint=dark)]
    yield "FlavorWarDeclared", BLOOD, DUST, row("Units/Tank1", 2, 70, -60, 60, 180, paint=OURS, along="x") + row(
        "Units/Tank1", 2, -70, 60, 60, 0, paint=THEIRS, along="x")
    yield "FlavorAllianceForged", GOLD, GRASS, [mesh("Units/Mech1").placed(0, -35, 0, 160, paint=OURS),
                                               mesh("Units/Mech1").placed(0, 35, 0, 200, paint=ALLY)]
    yield "FlavorEmpirePollutionThresholdReached", SMOG, ASH, [
        mesh("Features/Workshop0").placed(0, 0, 0, 0, 2.6, tint=(0.8, 0.75, 0.65)),
        mesh("Features/Workshop1").placed(-110, 60, 0, 20, 2.6, tint=(0.8, 0.75, 0.65))]
    yield "FlavorWeBuiltNuclearLaunchCenter", DUSK, DUST, [mesh("Features/Mine/Building0").placed(0, 0, 0, 0),
                                                           mesh("Features/Mine/Building2").placed(-40, 50, 0, 40),
                                                           mesh("Units/Aircraft2").placed(40, -50, 0, 160,
                                                                                          paint=OURS)]
    yield "FlavorWeBuiltBlackHoleGenerator", NIGHT, ASH, [
        mesh("Features/Observatory0").placed(0, 0, 0, 0, 2.6, tint=(0.4, 0.35, 0.6)),
        mesh("Cities/Tower2").placed(-90, 60, 0, 0)], dict(night=True, tint_light=(0.7, 0.5, 1.0))
    yield "NewsReporter", DAY, GRASS, [mesh("Features/Observatory1").placed(0, 0, 0, 0, 2.6)] + town(
        -50, -120, 1, 12, count=3, spread=30)


def research_scenes():
    """The research report's and the compendium's pictures of each kind of entry (ResearchComplete/)."""
    folder = "ResearchComplete/"
    yield folder + "Advancement", GOLD, GRASS, town(0, 0, 2, 20, count=5, spread=50) + [
        mesh("Features/Market1").placed(80, 80, 0, 0, 2.6)]
    yield folder + "Armor", STORM, ASH, [mesh("Units/Mech2").placed(0, 0, 0, 0, paint=OURS),
                                         mesh("Units/Tank2").placed(-30, 70, 0, 10, paint=OURS)]
    yield folder + "Building", DAY, GRASS, [mesh("Features/Workshop1").placed(0, 0, 0, 0, 2.6)] + town(
        -90, -80, 1, 21, count=3, spread=30)
    yield folder + "Device", DAWN, SAND, [mesh("Units/Terraformer").placed(0, 0, 0, 0, paint=OURS),
                                          mesh("Units/Rover").placed(-50, 70, 0, 20, paint=OURS)]
    yield folder + "Faction", GOLD, GRASS, [mesh("Units/Trooper1").placed(0, (i - 2) * 34, 0, 180, paint=paint)
                                            for i, paint in enumerate(((150, 154, 162), (70, 110, 200),
                                                                       (220, 120, 40), (226, 196, 60),
                                                                       (70, 170, 80)))]
    yield folder + "Feature", DAY, GRASS, [mesh("Features/Shrine0").placed(0, 0, 0, 0, 2.6),
                                           mesh("Rocks/Rock2").placed(-60, 70, 0, 30, 2.0)]
    yield folder + "Operation", DUSK, DUST, town(0, 0, 1, 22, count=5, spread=50) + [
        mesh("Units/Aircraft2").placed(30, 20, 70, 150, paint=OURS),
        mesh("Units/Aircraft2").placed(-20, -40, 80, 150, paint=OURS)]
    yield folder + "Technology", NIGHT, DUST, [mesh("Features/Observatory1").placed(0, 0, 0, 0, 2.6)], \
        dict(night=True, tint_light=(0.75, 0.8, 1.0))
    yield folder + "Timeline", DAWN, GRASS, [mesh("Cities/Hut0").placed(0, -60, 0, 0),
                                             mesh("Cities/Townhouse1").placed(0, 0, 0, 0),
                                             mesh("Cities/Tower2").placed(0, 60, 0, 0)]
    yield folder + "Tips", DAY, GRASS, [mesh("Units/Settler").placed(0, 0, 0, 160, paint=OURS),
                                        mesh("Cities/Hut0").placed(-50, 60, 0, 20)]
    yield folder + "Unit", DAY, DUST, [mesh("Units/Tank1").placed(0, 0, 0, 170, paint=OURS),
                                       mesh("Units/Trooper1").placed(50, 60, 0, 180, paint=OURS),
                                       mesh("Units/Aircraft1").placed(-40, -50, 60, 160, paint=OURS)]
    yield folder + "Weapon", BLOOD, ASH, [mesh("Units/Tank2").placed(0, 0, 0, 180, paint=OURS),
                                          mesh("Units/Mech2").placed(-20, 70, 0, 190, paint=OURS)]


def advancement_scenes():
    """Each advancement's own picture (Advancements/<name>), so that the reports of the
    advancements that one technology after another brings never look alike."""
    folder = "Advancements/"
    farm = ["Features/Farm/Building0", "Features/Farm/Building1", "Features/Farm/Building2"]
    mine = ["Features/Mine/Building0", "Features/Mine/Building1", "Features/Mine/Building2"]
    yield folder + "AerialSurvey", DAY, SAND, [mesh("Units/Glider").placed(0, 0, 60, 150, paint=OURS),
                                               mesh("Units/Aircraft0").placed(-40, 60, 90, 140, paint=OURS),
                                               mesh("Rocks/Rock1").placed(-30, -50, 0, 10, 2.0)]
    yield folder + "AssemblyRobots", DAY, DUST, [mesh("Features/Workshop0").placed(0, 0, 0, 0, 2.6)] + row(
        "Units/Mech0", 2, 90, 0, 60, 190, paint=OURS)
    yield folder + "AutomatedAssembly", DUSK, ASH, [mesh("Features/Workshop1").placed(0, 0, 0, 20, 2.6),
                                                    mesh("Units/Walker").placed(80, 60, 0, 200, paint=OURS)]
    yield folder + "AutomatedLaboratories", NIGHT, DUST, [
        mesh("Features/Observatory0").placed(0, 0, 0, 0, 2.6),
        mesh("Units/Mech1").placed(70, 50, 0, 200, paint=OURS)], dict(night=True, tint_light=(0.8, 0.85, 1.0))
    yield folder + "CentralBank", GOLD, GRASS, [mesh("Features/Market0").placed(0, 0, 0, 30, 2.6)] + town(
        -60, 110, 1, 30, count=4, spread=40)
    yield folder + "CropRotation", DAY, GRASS, [mesh(farm[i % 3]).placed(0, (i - 1) * 55, 0, 90 * i)
                                                for i in range(3)] + [
        mesh("Units/Terraformer").placed(70, 20, 0, 200, paint=OURS)]
    yield folder + "DrillManuals", DAWN, DUST, row("Units/Trooper1", 4, 0, 0, 32, 180, paint=OURS) + row(
        "Units/Trooper1", 4, -45, 0, 32, 180, paint=OURS)
    yield folder + "FiringTables", STORM, DUST, [mesh("Units/Tank0").placed(0, 0, 0, 160, paint=OURS)] + row(
        "Units/Trooper0", 3, 60, 0, 30, 180, paint=OURS)
    yield folder + "FusionGrid", NIGHT, ASH, [mesh("Cities/Tower2").placed(0, 0, 0, 0),
                                              mesh("Cities/Habitat2").placed(-50, 60, 0, 30),
                                              mesh("Cities/Habitat3").placed(-40, -60, 0, 60)], \
        dict(night=True, tint_light=(0.6, 0.9, 1.0))
    yield folder + "HighYieldCrops", GOLD, GRASS, row(farm[1], 3, 0, 0, 50, 0) + [
        mesh("Units/Settler").placed(60, -30, 0, 190, paint=OURS)]
    yield folder + "ImprovedEngines", DAY, SAND, [mesh("Units/Hauler").placed(0, 0, 0, 170, paint=OURS),
                                                  mesh("Units/ATV0").placed(-40, 60, 0, 160, paint=OURS)]
    yield folder + "Irrigation", DAWN, GRASS, [mesh(farm[0]).placed(0, 0, 0, 0), mesh(farm[2]).placed(-50, 50, 0, 60),
                                               mesh("Units/Colonizer").placed(60, -40, 0, 190, paint=OURS)]
    yield folder + "LaserTargeting", NIGHT, DUST, [mesh("Units/Mech2").placed(0, 0, 0, 170, paint=OURS),
                                                   mesh("Units/Aircraft2").placed(-30, 60, 70, 150, paint=OURS)], \
        dict(night=True, tint_light=(1.0, 0.7, 0.7))
    yield folder + "LosslessPowerLines", DUSK, GRASS, row("Cities/Tower1", 3, 0, 0, 60, 0) + [
        mesh("Cities/Townhouse1").placed(-60, 40, 0, 20)]
    yield folder + "MouldedParts", DAY, DUST, [mesh("Features/Workshop0").placed(0, 0, 0, 60, 2.6),
                                               mesh("Units/ATV1").placed(80, -40, 0, 200, paint=OURS)]
    yield folder + "OreRefineries", SMOG, DUST, [mesh(mine[0]).placed(0, 0, 0, 0), mesh(mine[2]).placed(-45, 45, 0, 40),
                                                 mesh("Rocks/Ore0").placed(50, -40, 0, 0, 2.0)]
    yield folder + "OreSurveys", DAWN, SAND, [mesh("Rocks/Ore0").placed(0, 0, 0, 0, 2.4),
                                              mesh("Rocks/Rock1").placed(-50, -50, 0, 40, 2.0),
                                              mesh("Units/Rover").placed(70, 40, 0, 200, paint=OURS)]
    yield folder + "PoweredTools", DAY, DUST, [mesh(mine[1]).placed(0, 0, 0, 0)] + row(
        "Units/Terraformer", 2, 70, 0, 60, 190, paint=OURS)
    yield folder + "RadioNetwork", DUSK, GRASS, [mesh("Cities/Tower0").placed(0, 0, 0, 0)] + town(
        -70, 0, 0, 31, count=4, spread=40)
    yield folder + "Rangefinders", STORM, GRASS, [mesh("Rocks/Rock2").placed(0, 0, 0, 0, 2.0),
                                                  mesh("Units/Trooper0").placed(40, 30, 0, 180, paint=OURS),
                                                  mesh("Units/Rover").placed(-30, -60, 0, 160, paint=OURS)]
    yield folder + "ScientificMethod", DAWN, GRASS, [mesh("Features/Observatory1").placed(0, 0, 0, 40, 2.6),
                                                     mesh("Cities/Hut0").placed(-60, 70, 0, 10)]
    yield folder + "SecureArchives", NIGHT, DUST, [mesh("Features/Shrine0").placed(0, 0, 0, 0, 2.6)] + row(
        "Units/Trooper1", 2, 70, 0, 50, 190, paint=OURS), dict(night=True, tint_light=(0.75, 0.8, 1.0))
    yield folder + "SelfRepairingHulls", DAY, SEA, [mesh("Units/Watercraft2").placed(0, 0, 0, 160, paint=OURS),
                                                    mesh("Units/Watercraft1").placed(-50, 70, 0, 150, paint=OURS)]
    yield folder + "SensorArrays", DUSK, DUST, [mesh("Features/Observatory0").placed(0, 0, 0, 70, 2.6),
                                                mesh("Units/Glider").placed(40, -60, 70, 170, paint=OURS)]
    yield folder + "SupplyLines", DAY, DUST, row("Units/Hauler", 3, 0, 0, 60, 90, paint=OURS, along="x")
    yield folder + "SymbioticFarming", ALIEN, GRASS, [mesh(farm[2]).placed(0, 0, 0, 0),
                                                      mesh("Units/Flyer").placed(50, 50, 50, 200)]
    yield folder + "TailoredStrains", ALIEN, GRASS, [mesh("Features/Shrine1").placed(0, 0, 0, 0, 2.6),
                                                     mesh(farm[0]).placed(-60, 60, 0, 30)]
    yield folder + "TaxOffices", GOLD, DUST, [mesh("Features/Market1").placed(0, 0, 0, 0, 2.6)] + town(
        -70, -90, 0, 32, count=3, spread=30)
    yield folder + "Vaccination", DAWN, GRASS, [mesh("Cities/House0").placed(0, 0, 0, 0),
                                                mesh("Cities/House1").placed(-40, 50, 0, 30)] + row(
        "Units/Settler", 2, 60, -20, 40, 190, paint=OURS)
    yield folder + "WeatherForecasts", STORM, GRASS, [mesh("Features/Observatory0").placed(0, 0, 0, 20, 2.6),
                                                      mesh(farm[1]).placed(-70, 60, 0, 0)]


def main(names):
    for entry in list(scenes()) + list(research_scenes()) + list(advancement_scenes()):
        name, sky, ground_colour, parts = entry[:4]
        options = entry[4] if len(entry) > 4 else {}
        if names and name not in names:
            continue
        scene(name, sky, ground_colour, parts, **options)


if __name__ == "__main__":
    main(sys.argv[1:])
