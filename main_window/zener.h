#pragma once

#include "TForm.h"

#include <cstdint>

// The main window (placeholder until its scene lands).
class TForm1 : public TForm
{
public:
    void loadLayout() override;
};

extern TForm1 *Form1;
extern std::int32_t FlowPhase;
