#!/usr/bin/env python3
"""Writes the leaders' dialogue lines into each playable faction's English
and German language files, as one block before the closing tag (run again, it replaces
the block). A line is what that faction's leader says; the placeholders are
filled from the leader spoken to: %1% title, %2% surname, %3% title and
surname, %4% an insult, %5% a compliment, %6% the amount of credits, %7% a
crime, %9% first name, %10% first name and surname.
"""
import os
import re

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Languages")
BEGIN = "  <!-- Dialogue lines of the leader -->\n"
END = "  <!-- End of the dialogue lines -->\n"

# What every leader says unless its faction words it its own way.
COMMON = {
    "DeclareWar": "Enough, %3%. %4% From this day our factions are at war.",
    "Eliminated": "It is over. Our last city has fallen, and the planet is yours to quarrel over.",
    "Goodbye": "Until we speak again, %1%.",
    "Greet": "%3%. What brings you to us?",
    "Greet0": "You again, %3%. Speak quickly.",
    "Greet1": "Greetings, %3%. What do you want of us?",
    "Greet2": "Welcome, my friend %9%! It is good to hear from you.",
    "FirstMeeting": "So you are %10%. Our scouts have told us of your people. Let us see what kind of neighbours you will be.",
    "OfferAlliance": "Our fates are bound together, %1%. Will you stand with us as allies?",
    "OfferNonAggressionPact": "Let us agree that neither of us will raise arms against the other.",
    "OfferPeace": "This war bleeds us both, %3%. Let us make peace.",
    "OfferResearchPact": "Our scholars could learn much from yours. Shall we share our research?",
    "OfferTradingPact": "Our markets would thrive together. Shall we agree to trade?",
    "OfferShareMap": "Our mapmakers have charted much. Shall we exchange our maps?",
    "OfferOpenBorders": "Let our units pass freely through each other's lands.",
    "TerminateAlliance": "Our alliance has run its course, %1%. We stand alone from now on.",
    "TerminateNonAggressionPact": "We no longer feel bound by our pact of non-aggression.",
    "TerminateResearchPact": "Our scholars will keep their findings to themselves from now on.",
    "TerminateTradingPact": "Our markets are closed to you from now on.",
    "TerminateOpenBorders": "Your units are no longer welcome on our land.",
    "Condemn": "We condemn you, %3%, for %7%.",
    "CondemnAccepted": "Condemn us if you like. Words cost nothing.",
    "DemandWithdrawal": "Your units stand on our land, %1%. Withdraw them at once.",
    "WithdrawalAccepted": "Very well, our units will leave your land.",
    "WithdrawalRejected": "Our units go where they please.",
    "OfferGift0": "Accept a gift of credits as a token of our goodwill.",
    "OfferCredits": "We offer you %6% credits.",
    "OfferCredits0": "Take %6% credits as a small token.",
    "OfferCredits1": "Take %6% credits with our compliments.",
    "OfferCredits2": "Take %6% credits; use them well.",
    "OfferCredits3": "Take all we can spare: %6% credits.",
    "GiftAccepted0": "A gift? We would not refuse one. How much did you have in mind?",
    "GiftAccepted1": "We gladly accept your %6% credits. Your generosity will be remembered.",
    "GiftRejected0": "We need no charity from you.",
    "GiftRejected1": "Keep your %6% credits. We want nothing from you.",
    "DemandTribute0": "Our patience is thin, %1%. You will pay us a tribute.",
    "DemandTributeFullTreasury": "Your treasury is full, %1%, and our patience is thin. You will pay us a tribute.",
    "DemandCredits": "We demand %6% credits.",
    "DemandCredits0": "We would settle for %6% credits.",
    "DemandCredits1": "We want %6% credits.",
    "DemandCredits2": "Nothing less than %6% credits will do.",
    "DemandCredits3": "We demand %6% credits, everything you have.",
    "TributeAccepted0": "We would rather pay than fight. Name your price.",
    "TributeAccepted1": "Take your %6% credits, and leave us in peace.",
    "TributeRejected0": "We pay no tribute to anyone.",
    "TributeRejected1": "%6% credits? Not a single one.",
    "DemandCreditsForDeal": "We might agree, %1%, if you make it worth our while.",
    "AcceptCreditsForDeal0": "A fair question. How much do you ask?",
    "AcceptCreditsForDeal1": "%6% credits it is. We have a deal.",
    "RejectCreditsForDeal0": "We will not pay for an agreement.",
    "RejectCreditsForDeal1": "%6% credits? That is far too much.",
    "CreditsForDealRejected": "Then there is no deal.",
    "AllianceAccepted": "Together we will be unstoppable. We accept the alliance.",
    "AllianceRejected": "We prefer to keep our own counsel. No alliance.",
    "AllianceTerminated": "So be it. Our alliance is over.",
    "NonAggressionPactAccepted": "Agreed. Neither of us will strike the other.",
    "NonAggressionPactRejected": "We will not tie our hands.",
    "NonAggressionPactTerminated": "Understood. Our pact is no more.",
    "PeaceAccepted": "Peace it is. May it last.",
    "PeaceRejected": "Peace? Not while we are winning.",
    "ResearchPactAccepted": "Our scholars will be delighted. We accept.",
    "ResearchPactRejected": "Our research stays our own.",
    "ResearchPactTerminated": "Our scholars will go their own way, then.",
    "TradingPactAccepted": "Agreed. May our markets prosper together.",
    "TradingPactRejected": "We have no interest in your goods.",
    "TradingPactTerminated": "Our markets part ways, then.",
    "WarAccepted": "If it is war you want, %3%, it is war you shall have.",
    "AcceptShareMap": "Agreed. Our mapmakers will exchange their charts.",
    "RejectShareMap": "Our maps are not for your eyes.",
    "Denounce": "Hear this: %3% is guilty of %7%, and every faction shall know it.",
    "AcceptDenounce": "We hear your charge and will remember it.",
    "RejectDenounce": "Your accusations do not concern us.",
    "Praise": "%5% We wanted you to know it.",
    "AcceptPraise": "Your kind words are welcome, %1%.",
    "RejectPraise": "Flattery will get you nowhere.",
    "AcceptOpenBorders": "Agreed. Our borders are open to you.",
    "RejectOpenBorders": "Our borders stay closed.",
    "AcceptOpenBordersTerminated": "As you wish. Our units will keep to our own land.",
}

# Each leader's own voice for the lines a player hears most.
FACTIONS = {
    "Bastion": {
        "Greet0": "State your business, %3%, and keep your hands where my sentries can see them.",
        "Greet1": "Marshal Halvorsen here. Report, %3%.",
        "Greet2": "%9%, old comrade! The Guard salutes you.",
        "FirstMeeting": "Halt. You stand before the Bastion Guard, %10%. Our walls are high and our patience is short. Declare your intentions.",
        "DeclareWar": "%4% The Guard marches at dawn, %3%. Defend yourselves if you can.",
        "WarAccepted": "Then we hold the line, %3%, and we do not break.",
        "OfferPeace": "Both our armies have bled enough, %1%. The Guard offers an honourable peace.",
        "Goodbye": "Dismissed, %1%.",
    },
    "Concord": {
        "Greet0": "The Council has not forgotten your conduct, %3%. Be brief.",
        "Greet1": "Chancellor Vance, for the Council. How may the Concord assist you, %3%?",
        "Greet2": "Dear %9%! The Council always makes time for a friend.",
        "FirstMeeting": "On behalf of the Council of the Concord, I welcome you, %10%. May our meeting be the first page of a long and reasoned exchange.",
        "DeclareWar": "The Council has voted, %3%. %4% Reason has failed; we are at war.",
        "WarAccepted": "We regret your choice, %3%. The Council will answer it.",
        "OfferResearchPact": "Knowledge grows when it is shared, %1%. Let our academies work as one.",
        "Goodbye": "The Council thanks you for your time, %1%.",
    },
    "Forge": {
        "Greet0": "Make it quick, %3%. The furnaces don't stoke themselves.",
        "Greet1": "Foreman Kerr. What's the job, %3%?",
        "Greet2": "%9%! Pull up a crate and tell me what you need.",
        "FirstMeeting": "Well now. %10%, is it? I'm Kerr of the Forge. We dig, we smelt, we build. Get in our way and we'll build over you.",
        "DeclareWar": "%4% That's it, %3%. The Forge is coming for your ore.",
        "WarAccepted": "Then we'll hammer it out the hard way, %3%.",
        "OfferTradingPact": "You've got credits, we've got steel. Let's make a trade of it.",
        "Goodbye": "Back to work, %1%.",
    },
    "Tideborn": {
        "Greet0": "The tide runs against you today, %3%. What is it?",
        "Greet1": "Harbourmaster Okafor. Every visit is a chance for business, %3%.",
        "Greet2": "%9%, my friend! The harbour is yours. What can we do for you?",
        "FirstMeeting": "A new sail on the horizon! %10%, the Tideborn Compact greets you. Every coast we share is a market waiting to open.",
        "DeclareWar": "%4% The Compact closes its harbours to you, %3%, and sends its fleets.",
        "WarAccepted": "War is bad for business, %3%, but we will not back down.",
        "OfferTradingPact": "A fair trade profits both harbours, %1%. Shall we sign?",
        "Goodbye": "Fair winds, %1%.",
    },
    "Verdant": {
        "Greet0": "The grove does not welcome you, %3%. Say what you came to say.",
        "Greet1": "Keeper Ilse listens, %3%. Speak.",
        "Greet2": "%9%, be welcome under our leaves. What do you need?",
        "FirstMeeting": "The forest whispered of your coming, %10%. The Verdant tend this land and all that grows on it. Walk gently.",
        "DeclareWar": "%4% The land itself turns against you now, %3%.",
        "WarAccepted": "Roots run deep, %3%. We will endure your war.",
        "OfferPeace": "Let the soil heal, %1%. We offer peace.",
        "Goodbye": "May your harvests be good, %1%.",
    },
    "Wayfarers": {
        "Greet0": "We have seen what you did, %3%. What now?",
        "Greet1": "Pathfinder Moreau. Our scouts told me you would call, %3%.",
        "Greet2": "%9%! Come, tell me what lies beyond your borders.",
        "FirstMeeting": "We spotted your banners days ago, %10%. The Wayfarer Lodge has walked further than anyone. Perhaps we can show each other the way.",
        "DeclareWar": "%4% Our scouts know every path to your cities, %3%.",
        "WarAccepted": "So be it, %3%. We know the ground better than you.",
        "OfferShareMap": "Every map is better for a second pair of eyes. Shall we share ours, %1%?",
        "Goodbye": "Safe travels, %1%.",
    },
}


# The German lines, the same for every leader.
GERMAN = {
    "DeclareWar": "Genug, %3%. %4% Von heute an herrscht Krieg zwischen uns.",
    "Eliminated": "Es ist vorbei. Unsere letzte Stadt ist gefallen; streitet euch ohne uns um den Planeten.",
    "Goodbye": "Bis wir wieder sprechen, %1%.",
    "Greet": "%3%. Was führt Euch zu uns?",
    "Greet0": "Ihr schon wieder, %3%. Fasst Euch kurz.",
    "Greet1": "Seid gegrüßt, %3%. Was wollt Ihr von uns?",
    "Greet2": "Willkommen, %9%, mein Freund! Schön, von Euch zu hören.",
    "FirstMeeting": "Ihr seid also %10%. Unsere Späher haben uns von Eurem Volk berichtet. Mal sehen, was für Nachbarn Ihr sein werdet.",
    "OfferAlliance": "Unser Schicksal ist verbunden, %1%. Wollt Ihr als Verbündete an unserer Seite stehen?",
    "OfferNonAggressionPact": "Lasst uns vereinbaren, dass keiner von uns die Waffen gegen den anderen erhebt.",
    "OfferPeace": "Dieser Krieg schwächt uns beide, %3%. Schließen wir Frieden.",
    "OfferResearchPact": "Unsere Gelehrten könnten viel von Euren lernen. Wollen wir unsere Forschung teilen?",
    "OfferTradingPact": "Unsere Märkte würden gemeinsam gedeihen. Wollen wir Handel treiben?",
    "OfferShareMap": "Unsere Kartografen haben viel erkundet. Wollen wir unsere Karten tauschen?",
    "OfferOpenBorders": "Lasst unsere Einheiten frei durch die Länder des anderen ziehen.",
    "TerminateAlliance": "Unser Bündnis hat sich überlebt, %1%. Von nun an stehen wir allein.",
    "TerminateNonAggressionPact": "Wir fühlen uns an unseren Nichtangriffspakt nicht mehr gebunden.",
    "TerminateResearchPact": "Unsere Gelehrten behalten ihre Erkenntnisse von nun an für sich.",
    "TerminateTradingPact": "Unsere Märkte sind Euch von nun an verschlossen.",
    "TerminateOpenBorders": "Eure Einheiten sind auf unserem Land nicht mehr willkommen.",
    "Condemn": "Wir verurteilen Euch, %3%, wegen %7%.",
    "CondemnAccepted": "Verurteilt uns nur. Worte kosten nichts.",
    "DemandWithdrawal": "Eure Einheiten stehen auf unserem Land, %1%. Zieht sie sofort ab.",
    "WithdrawalAccepted": "Nun gut, unsere Einheiten verlassen Euer Land.",
    "WithdrawalRejected": "Unsere Einheiten gehen, wohin sie wollen.",
    "OfferGift0": "Nehmt ein Geschenk an Credits als Zeichen unseres guten Willens.",
    "OfferCredits": "Wir bieten Euch %6% Credits.",
    "OfferCredits0": "Nehmt %6% Credits als kleine Aufmerksamkeit.",
    "OfferCredits1": "Nehmt %6% Credits mit unseren besten Grüßen.",
    "OfferCredits2": "Nehmt %6% Credits und nutzt sie gut.",
    "OfferCredits3": "Nehmt alles, was wir entbehren können: %6% Credits.",
    "GiftAccepted0": "Ein Geschenk? Das lehnen wir nicht ab. An wie viel habt Ihr gedacht?",
    "GiftAccepted1": "Wir nehmen Eure %6% Credits gern an. Eure Großzügigkeit bleibt unvergessen.",
    "GiftRejected0": "Wir brauchen keine Almosen von Euch.",
    "GiftRejected1": "Behaltet Eure %6% Credits. Wir wollen nichts von Euch.",
    "DemandTribute0": "Unsere Geduld ist am Ende, %1%. Ihr werdet uns Tribut zahlen.",
    "DemandTributeFullTreasury": "Eure Kasse ist voll, %1%, und unsere Geduld ist am Ende. Ihr werdet uns Tribut zahlen.",
    "DemandCredits": "Wir verlangen %6% Credits.",
    "DemandCredits0": "Wir gäben uns mit %6% Credits zufrieden.",
    "DemandCredits1": "Wir wollen %6% Credits.",
    "DemandCredits2": "Unter %6% Credits geht es nicht.",
    "DemandCredits3": "Wir verlangen %6% Credits, alles, was Ihr habt.",
    "TributeAccepted0": "Lieber zahlen wir, als zu kämpfen. Nennt Euren Preis.",
    "TributeAccepted1": "Nehmt Eure %6% Credits und lasst uns in Frieden.",
    "TributeRejected0": "Wir zahlen niemandem Tribut.",
    "TributeRejected1": "%6% Credits? Nicht einen einzigen.",
    "DemandCreditsForDeal": "Vielleicht stimmen wir zu, %1%, wenn es sich für uns lohnt.",
    "AcceptCreditsForDeal0": "Eine berechtigte Frage. Wie viel verlangt Ihr?",
    "AcceptCreditsForDeal1": "%6% Credits also. Abgemacht.",
    "RejectCreditsForDeal0": "Für eine Vereinbarung zahlen wir nicht.",
    "RejectCreditsForDeal1": "%6% Credits? Das ist viel zu viel.",
    "CreditsForDealRejected": "Dann gibt es keine Abmachung.",
    "AllianceAccepted": "Gemeinsam sind wir unaufhaltsam. Wir nehmen das Bündnis an.",
    "AllianceRejected": "Wir gehen lieber unseren eigenen Weg. Kein Bündnis.",
    "AllianceTerminated": "So sei es. Unser Bündnis ist beendet.",
    "NonAggressionPactAccepted": "Einverstanden. Keiner von uns greift den anderen an.",
    "NonAggressionPactRejected": "Wir lassen uns nicht die Hände binden.",
    "NonAggressionPactTerminated": "Verstanden. Unser Pakt besteht nicht mehr.",
    "PeaceAccepted": "Dann also Frieden. Möge er halten.",
    "PeaceRejected": "Frieden? Nicht, solange wir siegen.",
    "ResearchPactAccepted": "Unsere Gelehrten werden begeistert sein. Wir nehmen an.",
    "ResearchPactRejected": "Unsere Forschung bleibt unsere Sache.",
    "ResearchPactTerminated": "Dann gehen unsere Gelehrten eben getrennte Wege.",
    "TradingPactAccepted": "Einverstanden. Mögen unsere Märkte gemeinsam blühen.",
    "TradingPactRejected": "An Euren Waren haben wir kein Interesse.",
    "TradingPactTerminated": "Dann trennen sich unsere Märkte.",
    "WarAccepted": "Wenn Ihr Krieg wollt, %3%, sollt Ihr Krieg bekommen.",
    "AcceptShareMap": "Einverstanden. Unsere Kartografen tauschen ihre Karten.",
    "RejectShareMap": "Unsere Karten sind nicht für Eure Augen bestimmt.",
    "Denounce": "Hört her: %3% ist schuldig wegen %7%, und jedes Volk soll es erfahren.",
    "AcceptDenounce": "Wir hören Eure Anklage und werden sie nicht vergessen.",
    "RejectDenounce": "Eure Anschuldigungen gehen uns nichts an.",
    "Praise": "%5% Das wollten wir Euch sagen.",
    "AcceptPraise": "Eure freundlichen Worte sind willkommen, %1%.",
    "RejectPraise": "Mit Schmeicheleien kommt Ihr bei uns nicht weit.",
    "AcceptOpenBorders": "Einverstanden. Unsere Grenzen stehen Euch offen.",
    "RejectOpenBorders": "Unsere Grenzen bleiben geschlossen.",
    "AcceptOpenBordersTerminated": "Wie Ihr wünscht. Unsere Einheiten bleiben auf unserem Land.",
}


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write(language, faction, lines):
    path = os.path.join(HERE, language, faction + ".xml")
    with open(path, encoding="utf-8") as source:
        content = source.read()
    content = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), "", content, flags=re.S)
    block = BEGIN + "".join('  <entry name="%s" value="%s"/>\n' % (key, escape(value))
                            for key, value in sorted(lines.items())) + END
    content = content.replace("</language>", block + "</language>")
    with open(path, "w", encoding="utf-8") as target:
        target.write(content)


for name, own in FACTIONS.items():
    lines = dict(COMMON)
    lines.update(own)
    write("English", name, lines)
    write("German", name, GERMAN)
