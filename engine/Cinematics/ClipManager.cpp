/*
 * Passes the factory on to the resource manager base and adds no teardown.
 */
#include "engine/Cinematics/ClipManager.h"

namespace orvek::cinematics {

ClipManager::ClipManager(orvek::core::ResourceFactory<Clip>* factory) : orvek::core::ResourceManager<Clip>(factory) {}

ClipManager::~ClipManager() = default;

} // namespace orvek::cinematics
