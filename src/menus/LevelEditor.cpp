#include "menus/LevelEditor.h"

void LevelEditor::OnOwnerEnter() {}
