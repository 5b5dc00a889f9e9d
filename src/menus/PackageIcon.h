#pragma once
// One package icon (map and store): its picture "Package_<kind>" and the
// offer it opens when pressed.
#include "framework/YmComponent.h"

class PackageIcon : public YmComponent {
public:
    YM_CREATE_FUNC(PackageIcon)

    bool init() override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;

    /// kind 1..5; sets the picture.
    void SetInfo(int type);
    /// The package the kind opens now (kind 2 opens 11, or 12 once 11 is owned); 0 for none.
    int GetPkgId() const;
    void OnShowPkg(va_list args);

    int mType = 0;

protected:
    PackageIcon() = default;
};
