/*
 * Holds the clip factory's defaulted constructor and destructor, which add no steps.
 */
#include "engine/Cinematics/ClipFactory.h"

namespace orvek::cinematics {

ClipFactory::ClipFactory() = default;

ClipFactory::~ClipFactory() = default;

} // namespace orvek::cinematics
