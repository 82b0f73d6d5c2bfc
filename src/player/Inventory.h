#pragma once
// The player's inventory: an empty record for now, as nothing stores items yet.
#include "engine/data/reflection/DataAsset.h"

namespace Core::Player::Inventory {

class Inventory : public engine::DataAsset {};

} // namespace Core::Player::Inventory
