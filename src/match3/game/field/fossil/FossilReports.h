#pragma once
// The reports of fossils collected and extracted. A fossil without an object (no cell of it
// loaded) skips the steps that need the object; its quest event is still raised. Holds no state
// of its own: the objects are the field's mapping's.

namespace match3 {

class Fossil;
class GameField;

class FossilReports {
public:
    // The field's mapping of pieces to objects, its causes, cell updates and quest events.
    explicit FossilReports(GameField& field) : f_(field) {}
    FossilReports(const FossilReports&) = delete;
    FossilReports& operator=(const FossilReports&) = delete;

    // The fossil's object ends with "FossilCollected" and "fossil_collected" is raised with
    // the score of its type.
    void fossilCollected(Fossil& fossil);
    // Closes the extraction's cause; the fossil's cells are revalidated and its object leaves
    // the mapping.
    void fossilExtractionEnds(Fossil& fossil);

    void fossilExtractionBegins();

private:
    GameField& f_;
};

}  // namespace match3
