#include "menus/BtnLightFX.h"

void BtnLightFX::Start() {}
