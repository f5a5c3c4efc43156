/*
 * resetSession returns every shared group of values to its default state.
 */
#include "shell/Session.h"

namespace qinv {

void resetSession()
{
    gStartup = {};
    gLogin = {};
    gConnections = {};
    gDb.gConnection.reset();
    gDb.gCentralConnection.reset();
    gDb.gRecordset.reset();
    gDb.gSqlText.clear();
    gSys = {};
    gHand = {};
    gAccess = {};
    gOther = {};
}

} // namespace qinv
