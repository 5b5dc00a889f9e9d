#pragma once
// Every component class that scene files create by name, registered in one
// explicit list (no self-registration).
void RegAllComponents();
