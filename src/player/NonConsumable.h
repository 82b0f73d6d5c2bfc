#pragma once
// Items that are kept rather than used up; equipment is one.
#include "src/player/ItemData.h"

namespace Core::Item {

class NonConsumable : public ItemData {};

} // namespace Core::Item
