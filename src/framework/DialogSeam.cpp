/*
 * Keeps the connected dialogs, or a default object in their place, whose callback-taking Show
 * methods run a non-empty callback before they return.
 */
#include "framework/DialogSeam.h"

namespace {
DialogSeam gRefusing;
DialogSeam* gConnected = nullptr;
} // namespace

DialogSeam* DialogSeam::get()
{
    return gConnected ? gConnected : &gRefusing;
}

void DialogSeam::set(DialogSeam* dialogs)
{
    gConnected = dialogs;
}

void DialogSeam::ShowPkg(int, Callback onClosed)
{
    if (onClosed) onClosed();
}

void DialogSeam::ShowShop(int, Callback onClosed)
{
    if (onClosed) onClosed();
}

void DialogSeam::ShowUnlockSlotUI(Callback onClosed)
{
    if (onClosed) onClosed();
}
