/*
 * Labels a list row with the name its reader module gives.
 */
#include "viewer/VelurnAddOn.h"

#include "viewer/ReaderModule.h"

VelurnAddOn::VelurnAddOn(const ReaderModule& module) : LoiItem(module.Name(), 0, true) {}

VelurnAddOn::~VelurnAddOn() = default;
