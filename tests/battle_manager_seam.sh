#!/usr/bin/env bash
# Fails when a file of the battle or of its HUD and dialogs reaches the battle manager itself rather than the
# narrow interfaces it is handed (EnemyRegistry, BattleSpawner, BattleFlow, GameModeBattle): only the manager's
# own files include GameMainManager.h or call GameMainManager::getInstance(). Usage: battle_manager_seam.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
found=$(grep -rnE '#include "battle/GameMainManager\.h"|GameMainManager::getInstance' src/battle src/battle_ui \
          --include='*.cpp' --include='*.h' | grep -vE '^src/battle/GameMainManager(FX|End)?\.(cpp|h):' || true)
if [ -n "$found" ]; then
  echo "these reach the battle manager directly; hand them the interface they need instead:"
  echo "$found"
  exit 1
fi
echo "only the battle manager's own files know the manager"
