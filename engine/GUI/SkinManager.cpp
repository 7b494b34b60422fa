/*
 * Passes the given factory on to the generic resource manager for skins.
 */
#include "engine/GUI/SkinManager.h"

namespace orvek::gui {

SkinManager::SkinManager(orvek::core::ResourceFactory<Skin>* factory) : ResourceManager<Skin>(factory) {}

SkinManager::~SkinManager() = default;

} // namespace orvek::gui
