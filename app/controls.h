/* The ids of the main dialog's controls and of the program's icon, in one
   place for the C++ sources and the resource script alike; so this header
   holds nothing but #define lines, which the resource compiler can read. */
#ifndef TWINPRIMES_APP_CONTROLS_H
#define TWINPRIMES_APP_CONTROLS_H

/* Labels, each directly above the field it names. */
#define IDC_LBL_PAIRS 100
#define IDC_LBL_SIEVE 101
#define IDC_LBL_OUTFILE 102
#define IDC_LBL_LIMIT 103

/* The two edit boxes: the limit and the report file's name. */
#define IDC_TXT_LIMIT 104
#define IDC_TXT_OUTFILE 105

/* The three buttons: "...", Start and Stop. */
#define IDC_BTN_BROWSE 106
#define IDC_BTN_START 107
#define IDC_BTN_STOP 108

/* The progress bars of the sieve and of the pair search. */
#define IDC_PRG_SIEVE 109
#define IDC_PRG_PAIRS 110

/* The icon group of the dialog, and the executable's only resource. */
#define IDI_MAIN 301

#endif
