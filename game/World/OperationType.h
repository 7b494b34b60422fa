#pragma once

#include <string>

#include "game/World/Producable.h"

namespace tarsune::world {

// A content definition read from one file of the folder "Operations/" below "World/"
// (root element "operation"). The common part of the file is read here; child
// elements the common part does not know are refused as unknown tags.
class OperationType : public Producable {
public:
    static const std::string DIRECTORY;

    OperationType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~OperationType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;

    // By tier, then by name.
    bool operator<(const OperationType& other) const;
};

} // namespace tarsune::world
