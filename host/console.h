#pragma once
// A console of the process's own, for diagnostics when there is no parent
// console to attach to.

// Creates a console and points standard output and standard error at it,
// then has the engine take up the reopened streams. Nothing happens when the
// console cannot be created. A stream that cannot be reopened on the console
// is made to share standard output's descriptor.
void OpenConsole();
