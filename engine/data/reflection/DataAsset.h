#pragma once
// The base of every editor-authored data asset. One instance per asset file exists for the whole run and is
// shared by everyone who refers to it; its name is the file's stem.
#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    ~DataAsset() override = default;

protected:
    DataAsset() = default;
};

} // namespace engine
