#pragma once

#include "TForm.h"

#include <cstdint>

// The Detail window (placeholder until its scene lands).
class TForm2 : public TForm
{
public:
    void loadLayout() override;
};

extern TForm2 *Form2;
extern std::int32_t DetailTick;
