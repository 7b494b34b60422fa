#pragma once

#include <set>
#include <string>

#include "game/World/TieredEntity.h"

namespace tarsune::world {

// A content definition read from one file of the folder "Technologies/" below "World/"
// (root element "technology"). The common part of the file is read here; child
// elements the common part does not know are refused as unknown tags.
class Technology : public TieredEntity {
public:
    static const std::string DIRECTORY;

    Technology(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Technology() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;

    // Records that an entity forwarded its attribute names and modifiers to
    // this technology; false when it had done so before.
    bool addForwardingEntity(const TieredEntity& entity);

private:
    std::set<const TieredEntity*> forwardingEntities;
};

} // namespace tarsune::world
