#!/usr/bin/env python3
"""Speaks the voice lines of the turn reports and of the leaders' dialogue in
every language of the language tables that has a voice here, with Debian's
espeak-ng, sox and vorbis-tools (authoring tools only; the build never runs
this, and the lines it writes are kept in the repository).

A line is stored where the game looks it up: Sounds/Languages/<language>/
followed by the language key of the text it speaks, so the report
"Reports/FlavorCityBuilt" is spoken by Sounds/Languages/English/Reports/
FlavorCityBuilt.ogg and the Concord leader's "Greet0" by Sounds/Languages/
English/Concord/Greet0.ogg. The welcome report of a faction is the report key
followed by the faction's name (Reports/FlavorWelcomeConcord). A text that a
language table lacks gets no line in that language.

The game fills a text's placeholders with names and amounts it knows only
while it runs; a recording says the text with those parts left out or put in
general words (the welcome, which belongs to one faction, says its leader's
and its faction's names).

Every file is mono speech at 8 kHz in Ogg Vorbis of the lowest quality, with
one fixed stream serial number: the same text gives the same file, which the
repository then stores once.
"""
import hashlib
import html
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
LANGUAGES = os.path.join(DATA, "Core", "Languages")
VOICES = os.path.join(HERE, "Sounds", "Languages")

# The espeak-ng voice of each spoken language.
SPEAKERS = {"English": "en", "German": "de"}
RATE = 8000
WORDS_PER_MINUTE = 155

# The dialogue's placeholders that name the leader spoken to.
ADDRESS = ["%10%", "%1%", "%2%", "%3%", "%9%"]

# Per language: rewrites of a report's placeholders, applied in order, and
# the general words that stand in for the dialogue's leftover placeholders.
RULES = {
    "English": {
        "reports": [
            (r"^In the year %1%, ", ""),
            (r"%2% of the %3%", "our leader"),
            (r"%4% of the %5%", "a rival leader"),
            (r"%2% and the %3%", "our leader and our people"),
            (r"%4% and the %5%", "a rival and their people"),
            (r"the %3%", "our people"),
            (r"the %5%", "their people"),
            (r"%2%", "our leader"),
            (r"%4%", "a rival leader"),
        ],
        "address": "commander",
        "credits": r"%6% ",
        "crime": "crimes",
    },
    "German": {
        "reports": [
            (r"^Im Jahr %1% ", ""),
            (r"%2% (der|des|von den) %3%", "unser Anführer"),
            (r"%4% (der|des|von den) %5%", "ein Rivale"),
            (r"%2% und (die|der|den) %3%", "unser Anführer und unser Volk"),
            (r"%4% und (die|der|den) %5%", "ein Rivale und sein Volk"),
            (r"%2%", "unser Anführer"),
            (r"%4%", "ein Rivale"),
        ],
        "address": "Kommandant",
        "credits": r"%6% ",
        "crime": "Verbrechen",
    },
}


def load_dialogue_markers():
    """The markers around the leaders' lines, from the generator that writes them."""
    path = os.path.join(DATA, "Core", "generate-dialogue.py")
    spec = importlib.util.spec_from_file_location("generate_dialogue", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.BEGIN.strip(), module.END.strip()


def read_table(path):
    """The entries of one language file, in their order: (name, text)."""
    root = ElementTree.parse(path).getroot()
    return [(entry.get("name"), entry.get("value", "")) for entry in root.iter("entry")]


def read_block(path, begin, end):
    """The entries of a language file between the two comment markers."""
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    if begin not in text or end not in text:
        return []
    block = text.split(begin, 1)[1].split(end, 1)[0]
    return [(name, html.unescape(value)) for name, value in re.findall(r'name="([^"]*)" value="([^"]*)"', block)]


def tidy(text):
    """The text without markup, with the spacing and capitals a removal upset."""
    text = re.sub(r"<[^>]*>", "", text)
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r"\s+([,.;:!?])", r"\1", text)
    text = re.sub(r",([.;:!?])", r"\1", text)
    text = re.sub(r"^[,.;:!? ]+", "", text)
    # A sentence that now starts with a small letter starts with a capital.
    return re.sub(r"(^|[.!?] )([a-zäöü])", lambda match: match.group(1) + match.group(2).upper(), text)


def spoken_dialogue(text, rules):
    """A dialogue line as a recording says it."""
    # An insult or a compliment is a sentence of its own: it is left out.
    text = re.sub(r"%[45]% ?", "", text)
    text = re.sub(rules["credits"], "", text)
    text = text.replace("%7%", rules["crime"])
    for placeholder in ADDRESS:
        quoted = re.escape(placeholder)
        # The leader called at the start or at the end of a sentence.
        text = re.sub(r"^" + quoted + r"[,.!] ", "", text)
        text = re.sub(r"([.!?] )" + quoted + r"[,.!] ", r"\1", text)
        text = re.sub(r", " + quoted + r"(?=[,.;:!?])", "", text)
        text = text.replace(placeholder, rules["address"])
    return tidy(text)


def spoken_report(text, rules):
    """A report text as a recording says it."""
    for pattern, replacement in rules["reports"]:
        text = re.sub(pattern, replacement, text)
    return tidy(text)


def reports(language):
    """The voiced reports of one language: (key, spoken text)."""
    found = dict(read_table(os.path.join(LANGUAGES, language, "Reports.xml")))
    rules = RULES[language]
    lines = []
    for name, text in found.items():
        if name.startswith("Flavor") and name != "FlavorWelcome":
            lines.append(("Reports/" + name, spoken_report(text, rules)))
    welcome = found.get("FlavorWelcome")
    factions = dict(read_table(os.path.join(LANGUAGES, language, "Factions.xml")))
    for name, story in factions.items():
        if welcome is None or not name.endswith("Welcome"):
            continue
        faction = name[: -len("Welcome")]
        title = factions.get(faction + "LeaderTitle")
        surname = factions.get(faction + "LeaderSurname")
        prename = factions.get(faction + "LeaderPrename")
        display = factions.get(faction)
        if None in (title, surname, prename, display):
            print(f"{language}: the faction {faction} lacks a leader's name; no welcome line", file=sys.stderr)
            continue
        heading = welcome.replace("%1%", title + " " + surname)
        text = story.replace("%1%", prename + " " + surname).replace("%2%", display)
        lines.append(("Reports/FlavorWelcome" + faction, tidy(heading + " " + text)))
    return lines


def dialogue(language, begin, end):
    """The leaders' lines of one language: (key, spoken text)."""
    folder = os.path.join(LANGUAGES, language)
    lines = []
    for file in sorted(os.listdir(folder)):
        stem, extension = os.path.splitext(file)
        if extension != ".xml":
            continue
        for name, text in read_block(os.path.join(folder, file), begin, end):
            lines.append((stem + "/" + name, spoken_dialogue(text, RULES[language])))
    return lines


def speak(text, speaker, target, work, cache):
    """Writes the recording of the text; a text spoken before is copied."""
    digest = hashlib.sha1((speaker + "\n" + text).encode("utf-8")).hexdigest()
    if digest not in cache:
        raw = os.path.join(work, "raw.wav")
        low = os.path.join(work, "low.wav")
        encoded = os.path.join(work, digest + ".ogg")
        subprocess.run(["espeak-ng", "-v", speaker, "-s", str(WORDS_PER_MINUTE), "-w", raw, text], check=True)
        subprocess.run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", low, "gain", "-n", "-1"], check=True)
        subprocess.run(["oggenc", "-Q", "-q", "-1", "--serial", "1", low, "-o", encoded], check=True)
        cache[digest] = encoded
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(cache[digest], target)


def main():
    begin, end = load_dialogue_markers()
    if sys.argv[1:] == ["--list"]:
        # What each line will say, without speaking it.
        for language in SPEAKERS:
            for key, text in reports(language) + dialogue(language, begin, end):
                print(f"{language}/{key}: {text}")
        return
    cache = {}
    total = 0
    count = 0
    with tempfile.TemporaryDirectory() as work:
        for language, speaker in SPEAKERS.items():
            lines = reports(language) + dialogue(language, begin, end)
            # The folders this script writes are written anew.
            for folder in {key.split("/")[0] for key, _ in lines}:
                shutil.rmtree(os.path.join(VOICES, language, folder), ignore_errors=True)
            for key, text in lines:
                target = os.path.join(VOICES, language, key + ".ogg")
                speak(text, speaker, target, work, cache)
                total += os.path.getsize(target)
                count += 1
    print(f"{count} voice lines, {len(cache)} different, {total // 1024} KiB")


if __name__ == "__main__":
    main()
