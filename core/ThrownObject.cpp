/*
 * Holds only the CK_METHODS entry of ThrownObject, with no methods listed.
 */
#include "core/ThrownObject.h"

CK_METHODS(ThrownObject)
