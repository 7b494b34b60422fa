#pragma once

#include <string>
#include <vector>

namespace tarsune::world {

// The answers that a diplomatic message gets: the tables from which the
// computer players choose their answer, from which the checks of a human
// player's answer learn what answers the message it received, and from which
// the client's dialogue builds the answers it offers.
class DiplomacyAnswers {
public:
    // Always given, without a score.
    struct Acknowledgement {
        unsigned int received;
        unsigned int answer;
    };

    // An offer that may be accepted, accepted for credits (the acceptance's
    // code then becomes the deal) or refused.
    struct CounterOffer {
        unsigned int offer;
        unsigned int acceptance;
        unsigned int refusal;
    };

    // Yes when the score of the scored code reaches the acceptance mark;
    // the received amount and deal are handed back where the flags say so.
    struct YesOrNo {
        unsigned int received;
        unsigned int scored;
        unsigned int yes;
        unsigned int no;
        bool amount;
        bool dealType;
    };

    // The answer names a share of the actor's or of the answering player's
    // own credits, under a caption of the prefix and the share's digit; it
    // carries on the received deal where the flag says so.
    struct AmountNamed {
        unsigned int received;
        unsigned int answer;
        bool ofActor;
        const char* captionPrefix;
        bool dealType;
    };

    static const std::vector<Acknowledgement>& getAcknowledgements();
    static const std::vector<CounterOffer>& getCounterOffers();
    static const std::vector<YesOrNo>& getYesOrNo();
    static const std::vector<AmountNamed>& getAmountsNamed();

    // Every code that answers a message of the code; empty for a message
    // that ends the exchange.
    static std::vector<unsigned int> getAnswers(unsigned int received);
    // The acceptance of an offer that credits may be asked for, 0 for other
    // codes.
    static unsigned int getAcceptance(unsigned int offer);
};

} // namespace tarsune::world
