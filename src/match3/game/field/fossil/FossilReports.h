#pragma once
// The reports of fossils collected and extracted. A fossil without an object (no cell of it
// loaded) skips the steps that need the object; its quest event is still raised. Holds no state
// of its own: the objects are the field's mapping's.

namespace match3 {

class CellStreaming;
class EventContext;
class Fossil;
class QuestEvents;

class FossilReports {
public:
    // The field's streaming (the mapping of pieces to objects and the cell updates), its quest
    // events and its event causes.
    FossilReports(CellStreaming& cells, QuestEvents& quests, EventContext& causes)
        : cells_(cells), quests_(quests), causes_(causes) {}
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
    CellStreaming& cells_;
    QuestEvents& quests_;
    EventContext& causes_;
};

}  // namespace match3
