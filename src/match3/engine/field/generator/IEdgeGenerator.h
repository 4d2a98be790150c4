#pragma once
// The producer behind a gravity edge: a generator node for an edge without a source, a pseudo
// generator for an edge entering the active frame from outside. The flow solver asks it
// whether a chip may enter now and, when the edge fires, for the chip itself.

#include <cstdint>

namespace match3 {

class CellEdge;
class Chip;
class Field;

class IEdgeGenerator {
public:
    // Whether a chip may enter through the edge now; the edge is active and ready only while
    // it holds.
    virtual bool willGenerate(Field& field, CellEdge& edge) = 0;
    // The chip that falls along the edge: a chip other than `own` is a generated chip, `own`
    // (or none) means the source chip falls.
    virtual Chip* generate(Field& field, CellEdge& edge, Chip* own) = 0;
    virtual void onAttachedToEdge(CellEdge& edge) = 0;
    virtual void onDetachedFromEdge(CellEdge& edge) = 0;
    // Starting velocity of the next chip along the edge.
    virtual int32_t getOutgoingVelocity(Field& field) = 0;
    // A chip started along the edge: its end velocity, valid until its fall end tick.
    virtual void sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) = 0;
    // Whether special content is left (the view hides a finite valve once it is false).
    virtual bool hasContent() const = 0;

protected:
    ~IEdgeGenerator() = default;
};

}  // namespace match3
