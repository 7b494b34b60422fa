/*
 * Spreads population units over a grid of blocks and turns the result into one merged mesh with
 * smoking chimneys. The constructor lays the grid once; refresh then raises or lowers blocks by
 * weight, picks their meshes from the tiers of the era and calls build. No house shows before the
 * first refresh. Jitter, rotation and mesh variants come from the calling thread's generator,
 * which initialize seeds from the territory ID.
 */
#include "game/Client/Scene/Feature/Buildings.h"

#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SphereEmitter.h"
#include "engine/Video/Mesh.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;
using Definition = tarsune::world::Feature::Buildings;

namespace {

// Asks the territory anew on each call, so refresh works with its current building data.
Definition definitionOf(const tarsune::world::Territory& territory) {
    Definition definition;
    territory.modifyBuildings(definition);
    return definition;
}

// The tiers of the era; an era beyond the table uses the last, an empty table has none.
const Definition::Era* tiersOf(const Definition& definition, unsigned int era) {
    const std::vector<Definition::Era>& table = definition.getBlocks();
    if (table.empty()) {
        return nullptr;
    }
    // The pointer leads into the caller's definition, which must outlive it.
    return &table[std::min<std::size_t>(era, table.size() - 1)];
}

} // namespace

Buildings::ChimneySmoke::ChimneySmoke(orvek::scene::Scene& scene)
    : orvek::scene::SimpleParticleSystem(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)) {
    addToRenderQueue(WorldScene::RenderQueueID::EFFECTS, "Effects/Smoke", 0);
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    auto* color = new orvek::scene::ColorAffector();
    color->setStartColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    color->addIntermediateColor(Vector(1.0f, 1.0f, 1.0f, 1.0f), 0.2f);
    color->setEndColor(Vector(1.0f, 1.0f, 1.0f, 0.0f));
    color->compileColors();
    addAffector(color);
    auto* scale = new orvek::scene::ScaleAffector();
    scale->setStartScale(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    // Puffs leave build's emitters with a size of 4 to 8, so they start at 2 to 4 and end at 20 to
    // 40.
    scale->setEndScale(Vector(5.0f, 5.0f, 0.0f, 1.0f));
    scale->compileScales();
    addAffector(scale);
}

Buildings::Buildings(WorldScene& scene, const tarsune::world::Territory& territory, float distanceWeight)
    : Feature(scene, territory, nullptr), distanceWeight(distanceWeight) {
    const Definition definition = definitionOf(territory);
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, definition.getMaterial(), 100);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
    // The merged mesh must exist before the model can take its name.
    createMergedMesh("Buildings");
    model->setMesh(getMerged().getName());
    initialize();
}

Buildings::~Buildings() = default;

void Buildings::initialize() {
    orvek::core::Rand& random = orvek::core::getThreadRand();
    random.seed(getTerritory().getID() + SEED_OFFSET);
    const Topography& topography = getWorldScene().getTopography();
    const Vector centre = Topography::getHeightfieldCoordinatesByPosition2D(getTerritory().getPosition());
    for (unsigned int i = 0; i < ROWS; ++i) {
        const unsigned int columns = i % 2 == 0 ? 12 : 13;
        for (unsigned int j = 0; j < columns; ++j) {
            // Even rows run from -11 to 11 and odd rows from -12 to 12, both in steps of 2, which
            // staggers the blocks. Rows run from -12 to 12, so there are 312 candidates before
            // those below height 0 drop out.
            const Vector offset(float(2 * int(j) - int(i % 2) - (REACH - 1)), float(int(i) - REACH), 0.0f, 0.0f);
            const Vector k = centre + offset;
            const Vector p = topography.getPositionByHeightfieldCoordinates(k);
            if (p.getZ() < 0.0f) {
                continue;
            }
            const float jitter = random._get(-0.25f, 0.25f);
            const unsigned int quarter = random._get(0u, 3u);
            Block block;
            block.coordinates = Vector(k.getX(), k.getY(), 0.0f, 1.0f);
            block.position = p - getTerritory().getPosition();
            block.position.setW(1.0f);
            // Low weights are built first. With a distance weight of 0.75 and no jitter, offset
            // (1, 0) weighs 0.75 and (3, 4) weighs 3.75, so the inner block gets three tiers
            // before the outer one can get its first.
            block.weight = offset.getLength() * distanceWeight + jitter;
            block.rotation = float(quarter) * 90.0f;
            blocks.push_back(block);
        }
    }
}

// An empty result leaves the block without a mesh, and build passes over it.
std::string Buildings::pick(const std::vector<std::string>& variants) {
    if (variants.empty()) {
        return "";
    }
    return variants[orvek::core::getThreadRand()._get(0u, static_cast<unsigned int>(variants.size() - 1))];
}

// The era comes first, so standing blocks are restyled before units are added or removed. The
// tiers point into the local definition, which therefore has to live until the end.
void Buildings::refresh(unsigned int targetPopulation, unsigned int targetEra) {
    const Definition definition = definitionOf(getTerritory());
    static const Definition::Era none;
    const Definition::Era* found = tiersOf(definition, targetEra);
    const Definition::Era& tiers = found != nullptr ? *found : none;
    const unsigned int n = static_cast<unsigned int>(tiers.size());
    if (targetEra != era) {
        for (Block& block : blocks) {
            // A block taller than the new era allows keeps its tier but shows the highest one:
            // tier 5 with 3 tiers uses index 2.
            block.mesh = block.tier == 0 || n == 0 ? "" : pick(tiers[std::min(block.tier - 1, n - 1)]);
        }
        era = targetEra;
    }
    // Each unit goes to the lightest block that can still grow and adds 1 to its weight. Weights
    // 0.1 and 0.85 grow in the order first, second, first, ending at 2.1 and 1.85.
    while (population < targetPopulation) {
        Block* chosen = nullptr;
        for (Block& block : blocks) {
            if (block.tier < n && (chosen == nullptr || block.weight < chosen->weight)) {
                chosen = &block;
            }
        }
        // With all blocks at their top tier, or no tiers at all, population stays at what was
        // really placed.
        if (chosen == nullptr) {
            break;
        }
        chosen->weight += 1.0f;
        ++chosen->tier;
        ++population;
        chosen->mesh = pick(tiers[chosen->tier - 1]);
    }
    while (population > targetPopulation) {
        Block* chosen = nullptr;
        for (Block& block : blocks) {
            // Removal takes the heaviest block and, on equal weights, the last one, while growth
            // takes the first. From 2.1 and 1.85 the first block shrinks first, undoing the last
            // step of growth.
            if (block.tier > 0 && (chosen == nullptr || block.weight >= chosen->weight)) {
                chosen = &block;
            }
        }
        if (chosen == nullptr) {
            break;
        }
        chosen->weight -= 1.0f;
        --chosen->tier;
        --population;
        if (chosen->tier == 0) {
            chosen->mesh.clear();
        } else if (chosen->tier <= n) {
            chosen->mesh = pick(tiers[chosen->tier - 1]);
        }
    }
    build();
}

void Buildings::build() {
    orvek::video::Mesh& merged = getMerged().getMesh();
    merged.getVertices().clear();
    // Each emitter is taken out of the particle system before it is deleted, so the system never
    // holds a dead pointer.
    for (orvek::scene::SphereEmitter* emitter : chimneys) {
        chimneySmoke->removeEmitter(emitter);
        delete emitter;
    }
    chimneys.clear();
    for (const Block& block : blocks) {
        if (block.mesh.empty()) {
            continue;
        }
        const orvek::video::Mesh& mesh = getMerged().getPiece(block.mesh);
        const orvek::core::Matrix m = MergedMesh::getPieceTransformation(block.position, block.rotation);
        merged.add(mesh, m);
        // Chimney bones are numbered from 0 without gaps: the first missing number ends the
        // search.
        for (unsigned int b = 0;; ++b) {
            const std::uint32_t bone = mesh.getBoneID("Chimney" + std::to_string(b));
            if (bone == orvek::video::Mesh::NO_BONE || bone >= mesh.getBones().size()) {
                break;
            }
            // The smoke system is made at the first chimney found and reused by later builds.
            if (chimneySmoke == nullptr) {
                chimneySmoke = new ChimneySmoke(getWorldScene());
                addChild(chimneySmoke);
            }
            auto* emitter = new orvek::scene::SphereEmitter(getWorldScene(), Vector(0.0f, 0.0f, 0.1f, 1.0f),
                                                            Vector(0.0f, 0.0f, 0.2f, 1.0f));
            Vector at = m * mesh.getBones()[bone].getTranslation();
            at.setW(1.0f);
            emitter->setPosition(at);
            emitter->setExcentricFlow(false);
            Vector flow(-1.0f, 1.0f, 1.0f, 1.0f);
            flow = flow / flow.getLength();
            flow.setW(1.0f);
            emitter->setFlowDirection(flow);
            emitter->setParticleLifeTime(5000, 6000);
            emitter->setParticleDimension(Vector(4.0f, 4.0f, 0.0f, 1.0f), Vector(8.0f, 8.0f, 0.0f, 1.0f));
            emitter->setParticleVelocity(4.0f, 6.0f);
            emitter->setParticleRate(1, 500);
            chimneySmoke->addEmitter(emitter);
            chimneys.push_back(emitter);
        }
    }
    // The mesh is built once, after the last piece has been added.
    merged.build();
}

} // namespace tarsune::client::scene::feature
