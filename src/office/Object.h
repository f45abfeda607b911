#pragma once

// The root of the office's classes. A thread entry receives an Object and
// finds out at run time what it was given.
class Object {
public:
    virtual ~Object() = default;
};
