#pragma once

#include <string>

#include "game/World/TieredEntity.h"

namespace tarsune::world {

// A content definition read from one file of the folder "Weapons/" below "World/"
// (root element "weapon"). The common part of the file is read here; child
// elements the common part does not know are refused as unknown tags.
class WeaponType : public TieredEntity {
public:
    static const std::string DIRECTORY;

    WeaponType(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~WeaponType() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
};

} // namespace tarsune::world
