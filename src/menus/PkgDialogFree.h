#pragma once
// A free package: taking it hands out the goods directly and saves; no
// PkgGranted is broadcast and the close type is left as it was.
#include "menus/PkgDialogBase.h"

class PkgDialogFree : public PkgDialogBase {
public:
    YM_CREATE_FUNC(PkgDialogFree)
    void OnTake() override;

protected:
    PkgDialogFree() = default;
};
