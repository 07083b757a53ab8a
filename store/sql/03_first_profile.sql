-- The first profile, so a new user starts with a working profile: its row,
-- its nine button rows and its performance row, copied from the factory rows.

insert into iprofile(profilename,userid,email,dID,devName,Buttons,ProfileMatch,datatime)
    values('Profile 000',0,'',0,'3306',9,'',now());
insert into iprofs_button(pID,keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,datatime)
    select (select max(pid) from iprofile),keyID,keyName,iButton,iClick,byFun,byVKey,byID,byString,iMode,iCount,bDelay,iDelay,now()
    from iprofs_button_default where Device='3306' order by IDs;
insert into iprofs_dpi(pID,iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,datatime)
    select (select max(pid) from iprofile),iDPI,iDPI1,iDPI2,iDPI3,iDPI4,iDPI5,i5Cnt,iRat,iAcc,iBrDrSp,iCr1,iCr2,iCr3,iCr4,iCr5,iCr6,iCr7,now()
    from iprofs_dpi_default where IDs=1;
