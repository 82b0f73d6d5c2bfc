#pragma once
// A shared flag asset (the aiming flag, the movement lock): every user of the asset sees the same value.
// Its authored value is the start value of every run.
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

class BoolVariable : public engine::DataAsset {
public:
    bool value = false;

    void SetValue(bool value);
    // Copies the other flag's value.
    void SetValue(const BoolVariable* value);

    static void Reflect(engine::TypeBuilder<BoolVariable>& type);
};
