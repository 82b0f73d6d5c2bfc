#pragma once
// The progress record's fifteen save files: each stat and its bonus, pair by pair, then the record. A save
// is committed as a whole; a load reads and parses every file before it applies any.
#include <string>
#include <vector>

namespace Core::Player::Data {

class PlayerData;

class PlayerSave {
public:
    PlayerSave() = delete;

    // Writes every file, then puts the new save in the old one's place in one step. A failed write is
    // logged as "DATA SAVE FAILED:..." and leaves the previous save whole; the caller goes on.
    static void Save(const PlayerData& record);
    // Restores the stats, the bonuses and the record's five progress fields from the save folder and
    // regenerates the player. When a file is missing or unreadable nothing is applied, the folder is moved
    // aside (the error log says where) and false is returned, so that the caller starts a new game.
    static bool Load(PlayerData& record);

    // The data names in the order a save writes them.
    static std::vector<std::string> DataNames(const PlayerData& record);
};

} // namespace Core::Player::Data
