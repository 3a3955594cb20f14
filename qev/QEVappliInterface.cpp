/*
 * Gives the host interface's virtual destructor its single out-of-line definition.
 */
#include "qev/QEVappliInterface.h"

QEVappliInterface::~QEVappliInterface() = default;
