#pragma once
// The kind of a good is the hundreds of its id (weapons 1xx, items 2xx, ships 3xx, pets 4xx);
// ids below 100 are the currencies (1 gold, 2 gems, 3 money). Ids and tables keep the numbers.

enum class EGoodKind : int {
    Currency = 0,
    Weapon = 1,
    Item = 2,
    Ship = 3,
    Pet = 4,
};

/// 0 below 100, else id / 100; ids past the four kinds (1000 the slot item) give their hundreds as well.
constexpr EGoodKind KindOfGood(int id)
{
    return static_cast<EGoodKind>(id < 100 ? 0 : id / 100);
}
