#pragma once
// The package ids: what the offers, the store and the platform's grants name. Saves and
// tables keep these numbers ("HasFreePkg_27", a grant's id), so they never change.

enum EPkgType {
    Pkg_Weapon_104 = 11,
    Pkg_Weapon_105 = 12,
    Pkg_Weapon_102 = 13,
    Pkg_Weapon_103 = 14,
    Pkg_Pet = 15,
    Pkg_Gem = 16,
    Pkg_Prop = 17,
    Pkg_Weapon_Group = 18,
    Pkg_Gold = 19,
    Pkg_FullLevel = 20,
    Pkg_Roll5Times = 21,
    Pkg_RollGetAll = 22,
    Pkg_UnlockItems = 23,
    Pkg_Login = 24,
    Pkg_TenLoginAward = 25,
    Pkg_Failed = 26,
    Pkg_HonorFree = 27,
    Pkg_CarnivalFree = 28,
    Pkg_WealthGoldFree = 29,
    Pkg_AssistsFree = 30,
};
