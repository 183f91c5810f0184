#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Reflect(Fields<VerticalLayoutGroup>& f);

    void SetLayout() override { LayoutAlong(1); }

protected:
    int mainAxis() const override { return 1; }
};

}  // namespace engine
