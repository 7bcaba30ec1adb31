#pragma once
// Web sites: the list of addresses a run draws from (built in, or read from a list file) and the
// driver that sends the browser to one of them at each site change.
#include "BrowserDriver.h"
#include "SiteList.h"
