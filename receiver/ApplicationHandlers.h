// External programs started and stopped by data units; nothing is drawn.
#pragma once

// Starts "./name" as application number n; the same number may run twice.
void StartApplication(const char* name, int number);
// Stops the first application with the number and forgets it; its record
// goes once its program has been reaped.
void RemoveApplication(int number);
