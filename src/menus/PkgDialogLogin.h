#pragma once
// The login package (24), offered on the world map until taken; it is shown
// and hidden as a panel of its own, not as an ordinary offer.
#include "data/PkgType.h"
#include "menus/PkgDialogBase.h"

class PkgDialogLogin : public PkgDialogBase {
public:
    YM_CREATE_FUNC(PkgDialogLogin)
    static constexpr int kLoginPkgId = Pkg_Login;

    void OnOwnerEnter() override;
    void OnTake() override;
    void OnClose() override;

protected:
    PkgDialogLogin() = default;
};
