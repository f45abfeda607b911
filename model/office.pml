/*
 * Model of the office's locking protocol: N developers share one
 * CoffeeMachine guarded by myMutex; a GUI thread raises EOB once.
 *
 * Names follow the C++ code (CoffeeMachine, Developer, Working, giveCup,
 * giveCoffee, returnCup, hasCups, hasCoffee, myMutex, EOB, goHome).
 * Sleeps are left out: they only stretch the time a thread holds
 * myMutex, and the order of the steps under the lock is kept.
 *
 * Build-time switches (spin -D...):
 *   N=<k>       number of developers (1..10, default 3)
 *   NOLOCK      myMutex does nothing            -> mutex/bounds must fail
 *   IGNORE_EOB  Working never looks at EOB      -> home must fail
 *   KEEP_LOCK   returnCup forgets to unlock on the last-cup path
 *                                               -> deadlock check must fail
 *   NO_HIDE     returnCup never hides goHome    -> done must fail
 *   EOB_FIRST   SignalEOB raises EOB before the button -> closing must fail
 *   BREW_ADDS   brewing adds 1600 ml instead of setting it (see README)
 */

#ifndef N
#define N 3
#endif

#define CUPS      10     /* cups in the cupboard at start */
#define POT       1600   /* ml after brewing */
#define SERVING   200    /* ml per giveCoffee */

/* CoffeeMachine */
short hasCups   = CUPS;
short hasCoffee = 0;
bit   myMutex   = 0;     /* 1 while some thread holds the lock */
byte  inside    = 0;     /* threads between lock and unlock (observer only) */

/* Developer class-wide flag, set once by the GUI thread */
bit   EOB = 0;

/* goHome button */
bit   goHomeVisible = 1;
bit   goHomeEnabled = 1;
bit   goHomeClosing = 0; /* text "Office is closing!" */

byte  wentHome = 0;      /* developers whose thread has ended */

/*
 * myMutex: plain lock, no ordering among waiters -- Spin picks any
 * blocked process once the lock is free, which is exactly "no guarantee".
 * `inside` is bookkeeping for the mutual-exclusion property only.
 */
inline lock()
{
#ifdef NOLOCK
	inside++
#else
	atomic { myMutex == 0 -> myMutex = 1; inside++ }
#endif
}

inline unlock()
{
#ifdef NOLOCK
	inside--
#else
	atomic { inside--; myMutex = 0 }
#endif
}

inline giveCup()
{
	lock();
	hasCups = hasCups - 1;     /* no check, as in the code */
	unlock()
}

inline giveCoffee()
{
	lock();
	if
	:: hasCoffee <= 0 ->
		/* brewing: 8 stages, lock held throughout */
#ifdef BREW_ADDS
		hasCoffee = hasCoffee + POT
#else
		hasCoffee = POT    /* set, not added */
#endif
	:: else
	fi;
	hasCoffee = hasCoffee - SERVING;
	unlock()
}

inline returnCup()
{
	lock();
	hasCups = hasCups + 1;
	if
	:: hasCups == CUPS ->
		/* last-cup text, then the button goes away */
#ifdef NO_HIDE
		skip
#else
		goHomeVisible = 0
#endif
#ifdef KEEP_LOCK
		; goto returned      /* leaves returnCup still holding myMutex */
#endif
	:: else
	fi;
	unlock()
#ifdef KEEP_LOCK
	; returned: skip
#endif
}

/*
 * Working.  `cup` stands for the developer's own hasCoffee > 0.  A drink
 * of 1..50 ml either leaves some coffee in the cup or empties it; with an
 * empty cup (as at start) the drink always finds it empty.  So each round
 * is a free choice between "still has coffee" (only if cup) and "empty,
 * fetch 200 ml", which refills the cup.
 */
active [N] proctype Developer()
{
	bit cup = 0;

	giveCup();
	do
	::	if
		:: cup -> skip                  /* working text */
		:: giveCoffee(); cup = 1        /* " needs coffee !!!" */
		fi;
#ifdef IGNORE_EOB
		skip
#else
		if
		:: EOB -> break
		:: else
		fi
#endif
	od;
	returnCup();
	wentHome++                              /* " went home." */
}

/* GUI thread: SignalEOB, at any moment */
active proctype Gui()
{
#ifdef EOB_FIRST
	EOB = 1;
#endif
	goHomeClosing = 1;
	goHomeEnabled = 0;
#ifndef EOB_FIRST
	EOB = 1
#endif
}

#define allHome (wentHome == N)

#ifndef NOCLAIM

/* at most one thread inside giveCup / giveCoffee / returnCup */
ltl mutex   { [] (inside <= 1) }

/* cupboard and pot stay in range at every step */
ltl bounds  { [] (hasCups >= 0 && hasCups <= CUPS &&
                  hasCoffee >= 0 && hasCoffee <= POT &&
                  hasCoffee % SERVING == 0) }

/* a full pot is never seen from outside the machine */
ltl between { [] (inside == 0 -> hasCoffee <= POT - SERVING) }

/* the button says "closing" and is disabled once EOB is up, and it is
 * hidden only after EOB (nobody returns a cup before that) */
ltl closing { [] ((EOB -> (goHomeClosing && !goHomeEnabled)) &&
                  (!goHomeVisible -> EOB)) }

/* after EOB everybody returns his cup and goes home (weak fairness) */
ltl home    { [] (EOB -> <> allHome) }

/* when all have gone home, all cups are back and the button is hidden */
ltl done    { [] (allHome -> (hasCups == CUPS && !goHomeVisible)) }

/*
 * Claim that the cupboard comes back to full at most once a day.
 * Expected to be VIOLATED: the counterexample is the witness that it can
 * happen twice (EOB raised before every developer has taken a cup).
 */
ltl tenOnce { ! <> (hasCups < CUPS && <> (hasCups == CUPS &&
                    <> (hasCups < CUPS && <> (hasCups == CUPS)))) }
#endif
