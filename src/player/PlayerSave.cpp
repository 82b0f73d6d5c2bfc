#include "src/player/PlayerSave.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/game/FolderManager.h"
#include "src/game/RunRecord.h"
#include "src/player/PlayerData.h"

#include <memory>
#include <optional>

namespace Core::Player::Data {

namespace {

// One file's text, read and checked before anything is applied.
struct SavedText {
    engine::DataAsset* asset = nullptr; // null for the record, which is read into a fresh copy
    std::string dataName;
    std::string text;
};

std::string ReadText(const std::string& folderName, const std::string& dataName) {
    std::optional<std::string> text = FolderManager::GetData(folderName, dataName);
    if (!text) {
        // The folder went away after it was found: nothing of this save is left to read.
        engine::Log::Error("data not found " + dataName);
        throw engine::IoError("the save folder '" + folderName + "' disappeared while it was read");
    }
    return *std::move(text);
}

// A blank object of the asset's own type takes the text first, so that a file the serializer refuses is
// found before any asset has changed.
void CheckParses(const SavedText& saved) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().TypeOf(*saved.asset);
    if (type == nullptr || !type->create) {
        throw engine::InvalidOperationError("save: '" + saved.dataName + "' is of no registered asset type");
    }
    const std::unique_ptr<engine::Object> blank = type->create();
    engine::JsonSerializer::FromJsonOverwrite(saved.text, *blank, saved.dataName + ".json");
}

// Always false: the caller starts a new game in the folder's place.
bool MovedAside(const std::string& folderName) {
    const std::string movedTo = FolderManager::MoveAside(folderName);
    engine::Log::Error("the saved game in '" + folderName + "' cannot be read; it was moved to '" + movedTo +
                       "' and a new game begins");
    return false;
}

} // namespace

std::vector<std::string> PlayerSave::DataNames(const PlayerData& record) {
    std::vector<std::string> names;
    for (const PlayerData::StatPair& pair : record.Pairs()) {
        names.push_back(pair.second->GetName());
        names.push_back(pair.first->GetName());
    }
    names.push_back(record.RecordFileName());
    return names;
}

void PlayerSave::Save(const PlayerData& record) {
    const std::string& folderName = record.FolderName();
    const std::string staging = FolderManager::BeginSave(folderName);
    for (const PlayerData::StatPair& pair : record.Pairs()) {
        FolderManager::SavePlayerStat(staging, {pair.first, pair.second});
    }
    FolderManager::SavePlayerData(staging, record.RecordFileName(), record);
    if (FolderManager::CommitSave(folderName, staging, DataNames(record))) {
        game::RunRecord::Save();
    }
}

bool PlayerSave::Load(PlayerData& record) {
    const std::string& folderName = record.FolderName();
    std::vector<SavedText> texts;
    PlayerData saved; // the record's file goes into a fresh record; only five fields are taken from it
    std::string recordText;
    try {
        for (const PlayerData::StatPair& pair : record.Pairs()) {
            for (engine::DataAsset* asset : {static_cast<engine::DataAsset*>(pair.second.Get()),
                                             static_cast<engine::DataAsset*>(pair.first.Get())}) {
                texts.push_back({asset, asset->GetName(), ReadText(folderName, asset->GetName())});
            }
        }
        recordText = ReadText(folderName, record.RecordFileName());
    } catch (const engine::Error&) {
        return MovedAside(folderName); // the missing file's name is logged already
    }
    try {
        for (const SavedText& text : texts) {
            CheckParses(text);
        }
        engine::JsonSerializer::FromJsonOverwrite(recordText, saved, record.RecordFileName() + ".json");
    } catch (const engine::Error& error) {
        engine::Log::Error(error.what());
        return MovedAside(folderName);
    }
    for (const SavedText& text : texts) {
        engine::JsonSerializer::FromJsonOverwrite(text.text, *text.asset, text.dataName + ".json");
    }
    for (const PlayerData::StatPair& pair : record.Pairs()) {
        pair.second->EffectedBonus = pair.first;
    }
    record.requiredXP = saved.requiredXP;
    record.currentXP = saved.currentXP;
    record.xpreqMultiplier = saved.xpreqMultiplier;
    record._name = saved._name;
    record.Level = saved.Level;
    record.GeneratePlayer();
    return true;
}

} // namespace Core::Player::Data
