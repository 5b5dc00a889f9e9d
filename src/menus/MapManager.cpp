#include "menus/MapManager.h"

MapManager* MapManager::mInstance = nullptr;

MapManager::~MapManager()
{
    if (mInstance == this) mInstance = nullptr;
}

bool MapManager::init()
{
    mInstance = this;
    return true;
}

void MapManager::Start() {}
void MapManager::Update(float) {}
void MapManager::OnOwnerEnter() {}
