/*
 * The single global slot where document reads report their progress.
 */
#include "document/ReadProgress.h"

ReadProgress* TheReadProgress = nullptr;
