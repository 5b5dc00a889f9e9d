#include "menus/StoreManager.h"

const int StoreManager::ID_LIST[15] = {101, 102, 103, 104, 105, 301, 201, 202, 203, 204, 401, 402, 403, 0, 0};

StoreManager::~StoreManager() {}
bool StoreManager::init()
{
    return true;
}
void StoreManager::Start() {}
void StoreManager::Update(float) {}
void StoreManager::OnOwnerEnter() {}
