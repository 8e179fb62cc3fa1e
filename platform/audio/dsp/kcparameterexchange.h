#ifndef KCPARAMETEREXCHANGE_H
#define KCPARAMETEREXCHANGE_H

#include <atomic>

// Hands a parameter snapshot from one control thread to the mixer thread
// without locks (a triple buffer). The writer publishes whole snapshots; the
// reader takes the newest one once per block and keeps reading it until it
// takes the next. Neither side ever waits or allocates.
//
// One writer at a time: callers on several control threads serialise their
// publish() calls themselves. One reader: the mixer thread.
template <typename T> class KcParameterExchange
{
public:
    // Writer: makes value the newest snapshot.
    void publish(const T &value)
    {
        m_slots[m_back] = value;
        m_back = m_middle.exchange(m_back | Fresh, std::memory_order_acq_rel) & IndexMask;
    }

    // Reader: takes the newest snapshot if one was published since the last
    // call; answers whether current() changed.
    bool update() noexcept
    {
        if (!(m_middle.load(std::memory_order_relaxed) & Fresh))
            return false;
        m_front = m_middle.exchange(m_front, std::memory_order_acq_rel) & IndexMask;
        return true;
    }

    // Reader: the snapshot taken by the last update().
    const T &current() const noexcept { return m_slots[m_front]; }

private:
    static constexpr int IndexMask = 3;
    static constexpr int Fresh = 4;

    T m_slots[3]{};
    std::atomic<int> m_middle{1};
    int m_back = 2;
    int m_front = 0;
};

#endif // KCPARAMETEREXCHANGE_H
