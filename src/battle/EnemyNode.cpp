/*
 * Reports the node's transform changes and its destruction to the hit index, if one is set.
 */
#include "battle/EnemyNode.h"

#include "battle/EnemyHitIndex.h"

EnemyNode* EnemyNode::create()
{
    auto* node = new EnemyNode();
    node->init();
    node->autorelease();
    return node;
}

EnemyNode::~EnemyNode()
{
    if (mHitIndex) mHitIndex->Forget(mHitSlot);
}

void EnemyNode::transformChanged()
{
    if (mHitIndex) mHitIndex->Moved(mHitSlot);
}
