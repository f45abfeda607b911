#pragma once

class Object;

// The entry of every worker thread: runs the working day of the Developer it
// is given. Returns no object.
Object* BuildThread(Object* data);
