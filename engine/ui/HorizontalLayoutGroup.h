#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Reflect(Fields<HorizontalLayoutGroup>& f);

    void SetLayout() override { LayoutAlong(0); }

protected:
    int mainAxis() const override { return 0; }
};

}  // namespace engine
