#pragma once

#include <string>

#include "game/World/TieredEntity.h"

namespace tarsune::world {

// A content definition read from one file of the folder "Units/" below "World/"
// (root element "unit"). The common part of the file is read here; child
// elements the common part does not know are refused as unknown tags.
class UnitType : public TieredEntity {
public:
    static const std::string DIRECTORY;

    UnitType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~UnitType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
};

} // namespace tarsune::world
