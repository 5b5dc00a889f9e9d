#pragma once
// The battle as its game mode drives it: the dialogs it may open before the
// start, the script it watches, the revive it offers and the node its timers
// run on. The manager implements it and hands it, with its BattleFlow, to the
// game mode it makes.
class BattleDialogs;
class LevelScriptRunner;
namespace engine {
class Node;
}

class GameModeBattle {
public:
    virtual ~GameModeBattle() = default;

    /// The battle's dialogs, or null when the scene has none.
    virtual BattleDialogs* GetDialogs() const = 0;
    /// The level script, or null before the battle is built.
    virtual const LevelScriptRunner* GetScript() const = 0;
    /// Stops the battle on the revive offer (lost at once when there are no dialogs).
    virtual void ShowRevive() = 0;
    /// The node the battle runs on, or null.
    virtual engine::Node* GetBattleNode() const = 0;
};
