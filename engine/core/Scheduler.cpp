#include "engine/core/Scheduler.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { unscheduleAll(); }
void Scheduler::scheduleUpdate(Ref*, int, bool, std::function<void(float)>) {}
void Scheduler::unscheduleUpdate(Ref*) {}
bool Scheduler::isUpdateScheduled(Ref*) const { return false; }
void Scheduler::schedule(std::function<void(float)>, Ref*, float, unsigned, float, bool, const std::string&) {}
void Scheduler::unschedule(const std::string&, Ref*) {}
bool Scheduler::isScheduled(const std::string&, Ref*) const { return false; }
void Scheduler::unscheduleAllForTarget(Ref*) {}
void Scheduler::unscheduleAll() {}
void Scheduler::pauseTarget(Ref*) {}
void Scheduler::resumeTarget(Ref*) {}
bool Scheduler::isTargetPaused(Ref*) const { return false; }
void Scheduler::update(float) {}
void Scheduler::insertUpdate(UpdateEntry*) {}
void Scheduler::sweep() {}

} // namespace engine
